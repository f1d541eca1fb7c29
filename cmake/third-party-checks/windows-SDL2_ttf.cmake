# zandrel third-party checks a118e5daee8d9097
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
