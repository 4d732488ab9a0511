# A window of another process for the desktop tests.
add_executable(foreign_window ${CMAKE_CURRENT_LIST_DIR}/foreign_window.cpp)
target_link_libraries(foreign_window PRIVATE loxtra_options PkgConfig::XCB)
set_target_properties(foreign_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LOXTRA_TEST_DIR})
