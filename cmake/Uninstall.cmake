# Removes what the last install from a build wrote, as its install manifest lists it:
#   cmake -DMANIFEST=build/release/install_manifest.txt -P cmake/Uninstall.cmake
# The game's content folder goes with its files; the shared folders (bin, the menu entries, the
# icon theme, the manual) stay.
if(NOT DEFINED MANIFEST)
  message(FATAL_ERROR "Uninstall.cmake: name the install manifest: -DMANIFEST=BUILD/install_manifest.txt")
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST}: no install to remove (nothing was installed from this build)")
endif()

file(STRINGS "${MANIFEST}" files)
set(content_root "")
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    message(STATUS "Removed ${file}")
  endif()
  if(file MATCHES "^(.*/arrowtime)/project\\.json$")
    set(content_root "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The content's folders, deepest first, each once it is empty.
if(content_root AND IS_DIRECTORY "${content_root}")
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${content_root}/*")
  list(APPEND folders "${content_root}")
  list(SORT folders ORDER DESCENDING)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}")
      file(GLOB entries "${folder}/*" "${folder}/.*")
      if(NOT entries)
        file(REMOVE_RECURSE "${folder}")
      endif()
    endif()
  endforeach()
endif()
file(REMOVE "${MANIFEST}")
