# make bench: start-up, memory and key-to-repaint against a bare FLTK window,
# and the conversion steps' throughput. Built only when asked for, by
# tools/bench.sh, so normal builds need neither Google Benchmark nor XDamage.
find_package(X11 REQUIRED)
find_package(benchmark QUIET)

# The floor the toolkit allows; FLTK code stays inside vcl/fltk/.
add_executable(bench_bare_window EXCLUDE_FROM_ALL vcl/fltk/bench/BareWindow.cpp)
target_include_directories(bench_bare_window SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(bench_bare_window PRIVATE ${FLTK_BASE_LIBRARY} ${X11_LIBRARIES})

if(X11_Xdamage_FOUND AND X11_Xtst_FOUND)
  add_executable(bench_window EXCLUDE_FROM_ALL tools/bench/WindowBench.cpp tests/support/Xvfb.cpp
                 tests/support/Process.cpp)
  target_include_directories(bench_window PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_window PRIVATE X11::X11 X11::Xtst X11::Xdamage)
endif()

if(benchmark_FOUND)
  add_executable(bench_conversion EXCLUDE_FROM_ALL tools/bench/ConversionBench.cpp)
  target_link_libraries(bench_conversion PRIVATE numora_core benchmark::benchmark)
endif()

# Exec to first window of the Windows program under Wine against a bare
# Win32 window; run by tools/bench.sh when the Windows build is there.
add_executable(bench_wine_window EXCLUDE_FROM_ALL tools/bench/WineWindowBench.cpp
               tests/support/Xvfb.cpp tests/support/Process.cpp)
target_include_directories(bench_wine_window PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(bench_wine_window PRIVATE NUMORA_WINE_TOOLS="${CMAKE_SOURCE_DIR}/tools/wine")
target_link_libraries(bench_wine_window PRIVATE X11::X11)

# Key to repaint with the Binary box full, on X and under Wine: the measure
# of the bound on text from outside for a box without a limit.
if(X11_Xdamage_FOUND AND X11_Xtst_FOUND)
  add_executable(bench_full_box EXCLUDE_FROM_ALL tools/bench/FullBoxBench.cpp tests/support/Xvfb.cpp
    vcl/OutsideText.cpp vcl/CharCase.cpp)
  target_include_directories(bench_full_box PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(bench_full_box PRIVATE NUMORA_WINE_TOOLS="${CMAKE_SOURCE_DIR}/tools/wine")
  target_link_libraries(bench_full_box PRIVATE X11::X11 X11::Xtst X11::Xdamage)
endif()
