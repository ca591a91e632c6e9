# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::thread and
# std::mutex). Used for Qt itself and for the programs, so both agree on the runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELTRA_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VELTRA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELTRA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELTRA_MINGW}-windres)
set(CMAKE_AR ${VELTRA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELTRA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VELTRA_MINGW})
# Host programs (moc, rcc, the translation tools) come from the build machine; libraries and headers
# only from the target's root and from the prefixes given on the command line.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# ASLR with high-entropy addresses and DEP, stated rather than left to the linker's defaults.
set(VELTRA_PE_HARDENING "-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${VELTRA_PE_HARDENING}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${VELTRA_PE_HARDENING}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${VELTRA_PE_HARDENING}")
