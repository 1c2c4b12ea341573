# The lower folders never reach upward: no file of board/ includes a header
# of the evaluation, the search, the front ends, the books, the tablebases
# or release 0.4.3.
# cmake -DSOURCE=dir -P lower_folders.cmake
file(GLOB files ${SOURCE}/board/*.h ${SOURCE}/board/*.cpp)
set(upward)
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^#include \"(eval|search|frontend|book|tablebases|release043)/")
  foreach(line IN LISTS includes)
    list(APPEND upward "${file}: ${line}")
  endforeach()
endforeach()
if(upward)
  list(JOIN upward "\n" lines)
  message(FATAL_ERROR "board/ includes headers of the folders above it:\n${lines}")
endif()
