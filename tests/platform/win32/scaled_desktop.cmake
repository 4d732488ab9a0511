# The window calls once more on a screen scaled by 2, as a HiDPI desktop is.
add_test(NAME ScaledDesktop.WindowsAndTheCursorInTheProgramsPixels.x2
  COMMAND platform_win32_win32_windows_test --gtest_filter=ScaledDesktop.*)
set_tests_properties(ScaledDesktop.WindowsAndTheCursorInTheProgramsPixels.x2 PROPERTIES
  WORKING_DIRECTORY ${LOXTRA_TEST_DIR} TIMEOUT 180
  ENVIRONMENT "QT_SCALE_FACTOR=2;LOXTRA_TEST_SCREEN=3840x2160x24")
