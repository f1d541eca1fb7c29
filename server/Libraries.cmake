# Finds the score service's libraries (Debian 12: libboost-dev for Boost.Beast and Asio,
# nlohmann-json3-dev, libsqlite3-dev, libpqxx-dev, libssl-dev, libpng-dev; libcpp-httplib-dev for
# its tests' clients) and sets ZANDREL_SERVER_LIBRARIES_FOUND when all are there. Quiet: a machine without
# them builds the game as before.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(HTTPLIB QUIET IMPORTED_TARGET cpp-httplib)
  pkg_check_modules(PQXX QUIET IMPORTED_TARGET libpqxx)
  pkg_check_modules(PQ QUIET IMPORTED_TARGET libpq)
endif()
find_package(nlohmann_json 3 QUIET CONFIG)
find_package(SQLite3 QUIET)
find_package(OpenSSL QUIET COMPONENTS Crypto)
find_package(Boost 1.74 QUIET)
find_package(PNG QUIET)
if(HTTPLIB_FOUND AND PQXX_FOUND AND PQ_FOUND AND nlohmann_json_FOUND AND SQLite3_FOUND AND OpenSSL_FOUND AND
   Boost_FOUND AND PNG_FOUND)
  set(ZANDREL_SERVER_LIBRARIES_FOUND ON)
else()
  message(STATUS "The score service's libraries are missing: zandrel-scores is not built")
endif()
