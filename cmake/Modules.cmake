# Links `target` with each dependency: a CMake target, or a library file by absolute path (with
# the optimized/debug keywords of Find modules). Anything else is a typo or a module that
# defines no target (no sources yet), and stops the configuration naming it, rather than
# building without it.
function(arrowtime_link target scope caller)
  set(keywords optimized debug general)
  foreach(dep IN LISTS ARGN)
    if(NOT (TARGET ${dep} OR IS_ABSOLUTE "${dep}" OR dep IN_LIST keywords))
      message(FATAL_ERROR "${caller}(${target}): unknown dependency \"${dep}\" "
                          "(no such target, or a module without sources)")
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${ARGN})
endfunction()

# One static library per module; its sources are every .cpp under the module's folder.
# A module folder with no sources yet defines no target.
function(arrowtime_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  arrowtime_link(${name} PUBLIC arrowtime_module ${ARGN})
endfunction()

# One GoogleTest executable per test folder, every test registered with CTest.
function(arrowtime_test_folder name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} "${CMAKE_SOURCE_DIR}/tests/support/TestProcessDefaults.cpp"
                 "${CMAKE_SOURCE_DIR}/app/LeakSuppressions.cpp")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  arrowtime_link(${name} PRIVATE arrowtime_test_folder ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" DISCOVERY_TIMEOUT 120)
endfunction()
