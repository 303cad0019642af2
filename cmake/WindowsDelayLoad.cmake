# Delay-loading system DLLs with mingw-w64: for each named DLL an import library of the same name
# that loads the DLL at its first call (dlltool --output-delaylib), made from mingw-w64's own import
# library, in a folder that the linker searches before the system's, so that every -l<name> of the
# program's link (Qt's own among them) takes it. The program restricts the DLL search to the system
# folder (SetDefaultDllDirectories) before its first such call, so a copy planted in the program
# folder is never loaded in their place.

function(tintora_delay_load target)
  set(folder ${CMAKE_BINARY_DIR}/delay-load)
  file(MAKE_DIRECTORY ${folder})
  get_filename_component(toolchain_bin ${CMAKE_CXX_COMPILER} DIRECTORY)
  find_program(TINTORA_DLLTOOL NAMES x86_64-w64-mingw32-dlltool HINTS ${toolchain_bin} REQUIRED)
  find_program(TINTORA_NM NAMES x86_64-w64-mingw32-nm HINTS ${toolchain_bin} REQUIRED)
  foreach(name IN LISTS ARGN)
    unset(import)
    find_file(import NAMES lib${name}.a PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH NO_CACHE REQUIRED)
    execute_process(COMMAND ${TINTORA_DLLTOOL} --identify ${import} OUTPUT_VARIABLE dll
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${TINTORA_NM} -g --defined-only ${import} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "I __imp_[A-Za-z0-9_@?$]+" exports "${symbols}")
    list(TRANSFORM exports REPLACE "^I __imp_" "")
    list(REMOVE_DUPLICATES exports)
    list(JOIN exports "\n" exports)
    file(WRITE ${folder}/${name}.def "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${TINTORA_DLLTOOL} --input-def ${folder}/${name}.def --dllname ${dll}
                            --output-delaylib ${folder}/lib${name}.a COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  target_link_directories(${target} BEFORE PRIVATE ${folder})
endfunction()
