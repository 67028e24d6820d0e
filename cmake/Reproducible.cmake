# Two builds of the same commit in different folders give the same bytes: no source or build
# path reaches an object file (file names in messages and debug information are relative to
# the checkout). The build folder comes last so that it wins where it lies inside the checkout.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
