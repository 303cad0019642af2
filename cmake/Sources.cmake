# Sources are sorted into layers by the ending of their file name, so a new file needs no edit here:
#   *_window.cpp *_widget.cpp *_view.cpp *_qt.cpp *_dbus.cpp  -> Qt views and backends
#   *_win32.cpp *_com.cpp                                      -> Windows backends (Windows only)
#   main*.cpp                                                 -> program entry points
#   anything else                                             -> the standard-library model
set(TINTORA_QT_PATTERN "_(window|widget|view|qt|dbus)\\.cpp$")
set(TINTORA_WIN_PATTERN "_(win32|com)\\.cpp$")

function(tintora_sort_sources dir model_var qt_var win_var)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(model "")
  set(qt "")
  set(win "")
  foreach(f IN LISTS all)
    get_filename_component(name "${f}" NAME)
    if(name MATCHES "^main")
      continue()
    elseif(name MATCHES "${TINTORA_QT_PATTERN}")
      list(APPEND qt "${f}")
    elseif(name MATCHES "${TINTORA_WIN_PATTERN}")
      list(APPEND win "${f}")
    else()
      list(APPEND model "${f}")
    endif()
  endforeach()
  set(${model_var} "${model}" PARENT_SCOPE)
  set(${qt_var} "${qt}" PARENT_SCOPE)
  set(${win_var} "${win}" PARENT_SCOPE)
endfunction()
