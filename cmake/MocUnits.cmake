# Each class's meta-object is compiled with the class: a .cpp whose header
# declares Q_OBJECT or Q_GADGET ends with #include "moc_<name>.cpp". AUTOMOC
# otherwise puts that header's moc into the one generated file of its
# library (mocs_compilation), and every program that uses any class of the
# library then links all of that library's windows. A header with no .cpp
# of its own (the service interfaces) stays there; it ties nothing heavy.
file(GLOB_RECURSE moc_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h)
foreach(header IN LISTS moc_headers)
  file(STRINGS ${header} meta REGEX "^[ \t]*(Q_OBJECT|Q_GADGET)")
  string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
  if(meta AND EXISTS ${source})
    get_filename_component(name ${header} NAME_WE)
    file(STRINGS ${source} included REGEX "^[ \t]*#[ \t]*include[ \t]*\"moc_${name}\\.cpp\"")
    if(NOT included)
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
      message(SEND_ERROR "${shown} must end with #include \"moc_${name}.cpp\": its header declares a "
                         "class with a meta-object, which is compiled with the class so that a program "
                         "links only the classes it uses.")
    endif()
  endif()
endforeach()
