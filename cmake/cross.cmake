# The core built for another machine with Debian's cross compilers, as a toolchain file:
# -DCMAKE_TOOLCHAIN_FILE=cmake/cross.cmake -DKALVESTRO_TARGET=<GNU triplet>, e.g. s390x-linux-gnu,
# or x86_64-w64-mingw32 for Windows.
if(NOT KALVESTRO_TARGET)
  message(FATAL_ERROR "cmake/cross.cmake: give the machine as -DKALVESTRO_TARGET=<GNU triplet>")
endif()
# try_compile's projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KALVESTRO_TARGET)
string(REGEX MATCH "^[^-]+" processor ${KALVESTRO_TARGET})
set(CMAKE_SYSTEM_PROCESSOR ${processor})
if(KALVESTRO_TARGET MATCHES "mingw32$")
  set(CMAKE_SYSTEM_NAME Windows)
  # Debian's mingw-w64 compiler with POSIX threads, for std::thread and std::call_once.
  set(CMAKE_CXX_COMPILER ${KALVESTRO_TARGET}-g++-posix)
  # One .exe that runs without the compiler's DLLs beside it.
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
else()
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_CXX_COMPILER ${KALVESTRO_TARGET}-g++)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${KALVESTRO_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
