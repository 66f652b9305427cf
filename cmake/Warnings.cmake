# Every target of the project gets the same warning set through planets_warnings.
add_library(planets_warnings INTERFACE)
target_compile_options(planets_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
