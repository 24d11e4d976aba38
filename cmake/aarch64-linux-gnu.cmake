# A cross build for 64-bit Arm Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu), whose tests run under user-mode QEMU (qemu-user):
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#     -DLIFEEXP_STATIC=ON -DLIFEEXP_GTEST_SOURCE=/usr/src/googletest/googletest
# Debian has no GoogleTest built for aarch64, so it is built from its source.
# The program is linked static (LIFEEXP_STATIC); the test programs load the
# cross C and C++ libraries, which QEMU finds under the sysroot given by -L.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(LIFEEXP_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${LIFEEXP_AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs every test program through it, and gtest_discover_tests lists
# their tests through it.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${LIFEEXP_AARCH64_SYSROOT})
