# The lower folders never reach upward: no file of board/ includes a header
# of the evaluation, the search, the front ends, the books, the tablebases
# or release 0.4.3, and no file of the search, the evaluation, the books or
# the tablebases includes one of the front ends.
# cmake -DSOURCE=dir -P lower_folders.cmake
set(upward)

# upward_includes(FOLDER REGEX): every include of a file of FOLDER that
# matches REGEX, into upward.
function(upward_includes folder regex)
  file(GLOB files ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"${regex}/")
    foreach(line IN LISTS includes)
      list(APPEND upward "${file}: ${line}")
    endforeach()
  endforeach()
  set(upward ${upward} PARENT_SCOPE)
endfunction()

upward_includes(board "(eval|search|frontend|book|tablebases|release043)")
foreach(folder IN ITEMS search eval book tablebases)
  upward_includes(${folder} "frontend")
endforeach()

if(upward)
  list(JOIN upward "\n" lines)
  message(FATAL_ERROR "Headers of the folders above them included:\n${lines}")
endif()
