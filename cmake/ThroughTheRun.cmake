# Fails where one of FILES, a front end's sources, includes a header of a layer below the run:
# the window and quillon-cli reach the books, the files and the folders through run/Application.h.
foreach(file IN LISTS FILES)
    file(STRINGS "${file}" past REGEX "^[ \t]*#[ \t]*include[ \t]*\"(db|month|returns|validation)/")
    if(past)
        message(FATAL_ERROR "${file} reaches past the run (${past}): include run/Application.h")
    endif()
endforeach()
