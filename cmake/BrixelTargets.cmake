# Shared target helpers: warnings, sanitizers and the test registration used by every folder.

# Shadowing of locals only: GCC and clang spell that check differently.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(BRIXEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local -Wnon-virtual-dtor)
else()
  set(BRIXEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
endif()

if(BRIXEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# brixel_library(NAME SOURCES ... [DEPS ...]): a static library of our own code, warnings on.
function(brixel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${BRIXEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Every test records the messages it sends and listens to into one folder (see tests/CMakeLists.txt).
set(BRIXEL_MESSAGE_RECORD "${CMAKE_BINARY_DIR}/message-record")

# brixel_test(NAME SOURCES ... [DEPS ...]): one GoogleTest executable whose cases CTest lists one by one.
function(brixel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${BRIXEL_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "BRIXEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "BRIXEL_MESSAGE_RECORD=set:${BRIXEL_MESSAGE_RECORD}"
               FIXTURES_REQUIRED MessageRecord)
  set_property(GLOBAL APPEND PROPERTY BRIXEL_TEST_PROGRAMS ${name})
endfunction()

# brixel_links_to(TARGET WANTED RESULT): whether TARGET links WANTED, directly or through our own libraries.
function(brixel_links_to target wanted result)
  set(stack ${target})
  set(seen "")
  set(found FALSE)
  while(stack)
    list(POP_BACK stack current)
    if(current STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${current} LINK_LIBRARIES)
    endif()
    if(deps)
      list(APPEND stack ${deps})
    endif()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# brixel_add_subfolders(): adds every direct subfolder that has a CMakeLists.txt, in name order.
function(brixel_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir ${_dirs})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
