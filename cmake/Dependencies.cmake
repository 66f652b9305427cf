find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
if(PLANETS_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PLANETS_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Standalone Asio is header-only; Debian ships it as /usr/include/asio.hpp.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(asio_standalone INTERFACE)
target_include_directories(asio_standalone SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(asio_standalone INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
# Asio picks aligned_alloc or operator new by a libstdc++ macro that is only defined once a
# standard header came first, so two files that include asio.hpp in a different order
# would allocate and free handler memory differently (AddressSanitizer stops on it).
target_compile_definitions(asio_standalone INTERFACE ASIO_DISABLE_STD_ALIGNED_ALLOC)
target_link_libraries(asio_standalone INTERFACE Threads::Threads)

# planets_add_test(NAME [SERIAL] SOURCES src... LIBS lib...) registers one GoogleTest binary
# with CTest. SERIAL runs its cases alone: for end-to-end stories that measure motion in
# real time, which a machine busy with the rest of the suite would starve.
include(GoogleTest)
function(planets_add_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main planets_warnings)
  # Tests find checked-in data and the built programs through these two paths (the
  # environment can carry only one variable through test discovery, so both are compiled in).
  target_compile_definitions(${name} PRIVATE
    PLANETS_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}" PLANETS_BIN_DIR_DEFAULT="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PLANETS_BIN_DIR=${CMAKE_BINARY_DIR}/bin" RUN_SERIAL ${serial})
endfunction()

# planets_add_fuzz(NAME SOURCE LIBS...): a libFuzzer target in fuzz builds; otherwise a
# replay driver that runs the checked-in corpus (fuzz/corpus/NAME) as an ordinary test.
function(planets_add_fuzz name source)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(PLANETS_FUZZ)
    add_executable(${name} ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(PLANETS_TESTS)
      add_test(NAME ${name}_corpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    endif()
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS} planets_warnings)
endfunction()

# planets_add_library(NAME DEPS lib...): one library per folder, from every .cpp in it
# (subfolders that hold a CMakeLists.txt of their own are separate libraries).
function(planets_add_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS} planets_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
