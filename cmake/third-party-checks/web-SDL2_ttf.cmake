# zandrel third-party checks 2a5b65edb9ed131e
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
