# What a screen reader sees of the built program on X: its AT-SPI tree,
# text, actions and events read by Debian's Python client, the lazy start of
# the accessibility stack, and a walk with Orca. Each test starts a private
# Xvfb, session bus and accessibility bus (tests/atspi/harness.py); one
# whose programs are missing is skipped with a message.
if(CMAKE_CROSSCOMPILING OR NOT NUMORA_BACKEND STREQUAL "fltk" OR NOT TARGET Numora.exe)
  return()
endif()

# Debian's own Python: gi.repository.Atspi is installed for it, not for a
# Python found elsewhere on PATH.
set(NUMORA_ATSPI_PYTHON /usr/bin/python3)
set(atspi_tests
  Tree tree_test.py 60
  Text text_test.py 60
  Actions actions_test.py 60
  Events events_test.py 60
  LazyStart lazy_start_test.py 60
  Keys keys_test.py 60
  KeysDialog keys_dialog_test.py 60
  BusRestart bus_restart_test.py 60
  Edits edits_test.py 60
  Orca orca_test.py 120)
# Numora whose "?" button throws, for the error box in the tree.
add_executable(numora_failing_help tests/atspi/FailingHelpProgram.cpp vcl/fltk/EntryPoint.cpp)
target_link_libraries(numora_failing_help PRIVATE numora_program)
while(atspi_tests)
  list(POP_FRONT atspi_tests name script timeout)
  if(EXISTS ${NUMORA_ATSPI_PYTHON})
    add_test(NAME Accessibility.${name}
             COMMAND ${NUMORA_ATSPI_PYTHON} ${CMAKE_SOURCE_DIR}/tests/atspi/${script}
                     --exe $<TARGET_FILE:Numora.exe> --out ${CMAKE_BINARY_DIR})
  else()
    add_test(NAME Accessibility.${name}
             COMMAND sh -c "echo 'SKIP: no ${NUMORA_ATSPI_PYTHON}'; exit 77")
  endif()
  # No byte code written into the source tree.
  set_tests_properties(Accessibility.${name} PROPERTIES TIMEOUT ${timeout} SKIP_RETURN_CODE 77
                       LABELS atspi ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endwhile()
if(EXISTS ${NUMORA_ATSPI_PYTHON})
  add_test(NAME Accessibility.ErrorBox
           COMMAND ${NUMORA_ATSPI_PYTHON} ${CMAKE_SOURCE_DIR}/tests/atspi/error_box_test.py
                   --exe $<TARGET_FILE:numora_failing_help> --out ${CMAKE_BINARY_DIR})
  set_tests_properties(Accessibility.ErrorBox PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77
                       LABELS atspi ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()
