# Files installed beside the executable. Data files are copied when they
# change; the starting database is written only when none is there, so a
# rebuild never touches a database that holds rows of its own.
set(QUORVALE_SHIPPED
    ${CMAKE_SOURCE_DIR}/resources/zipcodes.csv
    ${CMAKE_SOURCE_DIR}/resources/zipcodes.LICENSE)
file(GLOB extra_shipped CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/shipped/*)
list(APPEND QUORVALE_SHIPPED ${extra_shipped})
foreach(f IN LISTS QUORVALE_SHIPPED)
  if(EXISTS ${f})
    add_custom_command(TARGET Quorvale POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} $<TARGET_FILE_DIR:Quorvale>/
      VERBATIM)
  endif()
endforeach()

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/makedb.cpp)
  # The starting database needs only the schema (core) and what it stands on.
  add_executable(QuorvaleMakeDb ${CMAKE_SOURCE_DIR}/tools/makedb.cpp)
  target_link_libraries(QuorvaleMakeDb PRIVATE q_core)
  add_custom_command(TARGET Quorvale POST_BUILD
    COMMAND $<TARGET_FILE:QuorvaleMakeDb> $<TARGET_FILE_DIR:Quorvale>/Quorvale.mdb
    VERBATIM)
  add_dependencies(Quorvale QuorvaleMakeDb)
endif()
