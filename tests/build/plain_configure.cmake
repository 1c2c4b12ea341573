# Configures the tree afresh as a plain configure does, with a Node.js that
# finds none of the match tool's packages, and checks that the matches are
# left out with a message instead of failing later.
# cmake -DSOURCE=dir -DBINARY=dir -DNODE=fake-node -P plain_configure.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DVELTRUN_TESTS=AUTO -DNODE_EXECUTABLE=${NODE}
    -DVELTRUN_ARCH=default
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the configure failed:\n${out}\n${err}")
endif()
if(NOT out MATCHES "chessops[a-z, ]* not found: the matches are left out")
  message(FATAL_ERROR "no message that the matches are left out:\n${out}")
endif()
file(READ ${BINARY}/tests/CTestTestfile.cmake tests)
if(tests MATCHES "(tools\\.match_tool|match\\.[a-z0-9_]+)]=]")
  message(FATAL_ERROR "the configure still has match tests")
endif()
if(NOT tests MATCHES "protocol\\.test_")
  message(FATAL_ERROR "the configure lost the protocol tests")
endif()
file(REMOVE_RECURSE ${BINARY})
