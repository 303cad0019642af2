# What a Windows program built against shared Qt needs beside it: the Qt DLLs, the mingw-w64 runtime
# DLLs (Qt's own DLLs link that runtime dynamically, so the program does too: one C++ runtime in the
# process) and Qt's plugins in the "plugins" folder, where the program's own qt.conf has Qt look for
# them. Copied into the build's program folder, so the programs there run as they are, and installed
# beside tintora.exe for the package.

# The system DLLs the program and Qt import that are not among Windows' known DLLs (which are
# always taken from the system folder): a copy of one of these in the program folder would be
# loaded in its place unless it is delay-loaded after the search is restricted.
set(TINTORA_DELAY_LOADED_DLLS authz d2d1 d3d9 d3d11 dwmapi dwrite dxgi mpr netapi32 opengl32 userenv uxtheme version
    winmm winspool wtsapi32)

function(tintora_windows_runtime_files dlls_var plugins_var)
  set(dlls "")
  foreach(module IN ITEMS Core Gui Widgets)
    list(APPEND dlls "$<TARGET_FILE:Qt6::${module}>")
  endforeach()
  if(MINGW)
    foreach(runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE path
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The mingw-w64 runtime ${runtime} was not found (${CMAKE_CXX_COMPILER})")
      endif()
      get_filename_component(path "${path}" REALPATH)
      list(APPEND dlls "${path}")
    endforeach()
  endif()
  # folder:plugin target. No image format plugins: the program reads no images (its icon is PNG,
  # which Qt reads without one).
  set(plugins platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin)
  set(${dlls_var} "${dlls}" PARENT_SCOPE)
  set(${plugins_var} "${plugins}" PARENT_SCOPE)
endfunction()

# Copies the runtime into the build's program folder before `target` links, and installs it beside
# `target` (the DLLs at the top, each plugin in plugins/<its folder>).
function(tintora_deploy_windows_runtime target)
  # A static Qt (scripts/build-windows --static) goes inside the program, with its two plugins and
  # the mingw-w64 runtime: nothing to put beside it. The system DLLs that Windows does not keep
  # among its known DLLs are then the program's own imports, and are delay-loaded.
  get_target_property(qt_type Qt6::Core TYPE)
  if(qt_type STREQUAL "STATIC_LIBRARY")
    qt_import_plugins(${target} INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin
                      EXCLUDE_BY_TYPE imageformats)
    target_link_options(${target} PRIVATE -static)
    include(${PROJECT_SOURCE_DIR}/cmake/WindowsDelayLoad.cmake)
    tintora_delay_load(${target} ${TINTORA_DELAY_LOADED_DLLS})
    install(TARGETS ${target} RUNTIME DESTINATION .)
    return()
  endif()
  tintora_windows_runtime_files(dlls plugins)
  if(NOT TARGET tintora_windows_runtime)
    set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    set(commands "")
    set(build_dlls ${dlls})
    if(TINTORA_TESTS)
      list(APPEND build_dlls "$<TARGET_FILE:Qt6::Test>")
    endif()
    foreach(dll IN LISTS build_dlls)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different "${dll}" "${bin}/")
    endforeach()
    # The view tests run on the offscreen platform: it is deployed into the build only.
    foreach(entry IN LISTS plugins ITEMS platforms:QOffscreenIntegrationPlugin)
      string(REPLACE ":" ";" entry "${entry}")
      list(GET entry 0 folder)
      list(GET entry 1 plugin)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory "${bin}/plugins/${folder}" COMMAND
           ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:Qt6::${plugin}>" "${bin}/plugins/${folder}/")
    endforeach()
    add_custom_target(tintora_windows_runtime ALL ${commands} VERBATIM)
    # The test programs have no qt.conf of their own: this one, which tintora.exe never reads, gives
    # them the same plugins rather than those of the Qt build they were linked against.
    file(WRITE "${bin}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\n")
  endif()
  add_dependencies(${target} tintora_windows_runtime)

  install(TARGETS ${target} RUNTIME DESTINATION .)
  install(FILES ${dlls} DESTINATION .)
  foreach(entry IN LISTS plugins)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 folder)
    list(GET entry 1 plugin)
    install(FILES "$<TARGET_FILE:Qt6::${plugin}>" DESTINATION plugins/${folder})
  endforeach()
endfunction()
