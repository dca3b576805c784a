# Cross build of the game's WebAssembly module: Debian's clang-19 and lld-19
# for wasm32-wasi, with wasi-libc and libc++ for that target (tools/deps.sh
# --web installs them). The result has no threads, no file system and no
# exceptions; the build says so to the sources with TRIVIA_WEB.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TRIVIA_WEB ON CACHE BOOL "Build the WebAssembly module" FORCE)
set(TRIVIA_THREADS OFF CACHE BOOL "The module runs on its host's one thread" FORCE)
set(TRIVIA_SQLITE OFF CACHE BOOL "The module's store is its host's" FORCE)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_AR llvm-ar-19 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-19 CACHE FILEPATH "")
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
# A test program cannot run here: configure checks only compile.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mexec-model=reactor")

# Host programs (the generators) come from the host build; nothing of the
# host's libraries is linked in.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
