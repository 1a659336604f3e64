# Shows that string_ids_named_once.cmake sees a second name: a tree under
# WORK with a table of one string and one name for it passes; the same tree
# with a second name for that string in another folder fails and names both.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/resources/string_table.cpp "constexpr StringEntry kStrings[] = {\n    {94, \"Delete?\"},\n};\n")
file(WRITE ${WORK}/manager/questions.cpp "constexpr int kConfirmDeleteText = 94;\n")
set(problems)
foreach(planted "" "constexpr int kDeleteQuestionCaption = 12, kAskDeleteText = 94;\n")
  if(planted)
    file(WRITE ${WORK}/ui/dialog.cpp "${planted}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CMAKE_CURRENT_LIST_DIR}/string_ids_named_once.cmake
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT planted AND NOT rc EQUAL 0)
    list(APPEND problems "one name refused: ${err}")
  elseif(planted AND (rc EQUAL 0 OR NOT err MATCHES "kAskDeleteText in ui/dialog.cpp" OR NOT err MATCHES "kConfirmDeleteText"))
    list(APPEND problems "a second name for string 94 was not seen: ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(problems)
  string(REPLACE ";" "\n" problems "${problems}")
  message(FATAL_ERROR "${problems}")
endif()
