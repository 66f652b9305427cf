if(PLANETS_SANITIZE)
  # float-cast-overflow is not part of "undefined": a NaN or an out-of-range number turned
  # into an integer is caught too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(PLANETS_SANITIZE_THREADS)
  # The server's loops share buffers and counters between threads. -Wno-tsan: libstdc++'s
  # fences, which the sanitizer does not model, warn in every file that includes <atomic>.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()
if(PLANETS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLANETS_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
