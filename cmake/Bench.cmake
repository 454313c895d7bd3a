# make bench: start-up, memory and key-to-repaint against a bare FLTK window,
# and the conversion steps' throughput. Built only when asked for, by
# tools/bench.sh, so normal builds need neither Google Benchmark nor XDamage.
find_package(X11 REQUIRED)
find_package(benchmark QUIET)

# The floor the toolkit allows; FLTK code stays inside vcl/fltk/.
add_executable(bench_bare_window EXCLUDE_FROM_ALL vcl/fltk/bench/BareWindow.cpp)
target_include_directories(bench_bare_window SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(bench_bare_window PRIVATE ${FLTK_BASE_LIBRARY} ${X11_LIBRARIES})

# What the window benches share: the private screen they measure on, the
# program's memory, the summary of the runs, the Wine prefix; and, where
# XTest and XDamage are there, keys and the repaints they cause.
add_library(bench_support STATIC EXCLUDE_FROM_ALL tools/bench/PrivateScreen.cpp
            tools/bench/ResidentMemory.cpp tools/bench/Summary.cpp tools/bench/WinePrefix.cpp
            tests/support/Xvfb.cpp tests/support/Process.cpp)
target_include_directories(bench_support PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(bench_support PRIVATE NUMORA_WINE_TOOLS="${CMAKE_SOURCE_DIR}/tools/wine")
target_link_libraries(bench_support PUBLIC X11::X11)

if(X11_Xdamage_FOUND AND X11_Xtst_FOUND)
  add_library(bench_repaint STATIC EXCLUDE_FROM_ALL tools/bench/Repaint.cpp)
  target_link_libraries(bench_repaint PUBLIC bench_support X11::Xtst X11::Xdamage)

  add_executable(bench_window EXCLUDE_FROM_ALL tools/bench/WindowBench.cpp)
  target_link_libraries(bench_window PRIVATE bench_repaint)
endif()

if(benchmark_FOUND)
  add_executable(bench_conversion EXCLUDE_FROM_ALL tools/bench/ConversionBench.cpp)
  target_link_libraries(bench_conversion PRIVATE numora_core benchmark::benchmark)
endif()

# Exec to first window of the Windows program under Wine against a bare
# Win32 window; run by tools/bench.sh when the Windows build is there.
add_executable(bench_wine_window EXCLUDE_FROM_ALL tools/bench/WineWindowBench.cpp)
target_link_libraries(bench_wine_window PRIVATE bench_support)

# Key to repaint with the Binary box full, on X and under Wine: the measure
# of the bound on text from outside for a box without a limit.
if(X11_Xdamage_FOUND AND X11_Xtst_FOUND)
  add_executable(bench_full_box EXCLUDE_FROM_ALL tools/bench/FullBoxBench.cpp vcl/OutsideText.cpp
                 vcl/CharCase.cpp tests/support/ClipboardOwner.cpp
                 tests/support/SelectionPeer.cpp)
  target_link_libraries(bench_full_box PRIVATE bench_repaint pthread)
endif()
