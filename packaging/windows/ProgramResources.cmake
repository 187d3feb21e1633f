# Gives a Windows program its icon, version information and application manifest (the RC language
# is enabled where this is included, as it must be outside a function).

# The programs' and the installer's icon, drawn from the desktop icon at the sizes Windows shows
# (Explorer's lists, the task bar, the title bar, large tiles), the largest kept as PNG.
if(WIN32)
    find_program(QUILLON_RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(QUILLON_ICOTOOL icotool REQUIRED)
    set(QUILLON_ICON ${CMAKE_BINARY_DIR}/quillon.ico)
    set(svg ${CMAKE_SOURCE_DIR}/packaging/quillon.svg)
    set(pngs)
    set(commands)
    foreach(size 16 20 24 32 40 48 64 256)
        set(png ${CMAKE_BINARY_DIR}/icon/quillon-${size}.png)
        list(APPEND commands COMMAND ${QUILLON_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
        if(size EQUAL 256)
            list(APPEND pngs -r ${png})
        else()
            list(APPEND pngs ${png})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${QUILLON_ICON}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
        ${commands}
        COMMAND ${QUILLON_ICOTOOL} -c -o ${QUILLON_ICON} ${pngs}
        DEPENDS ${svg}
        VERBATIM)
    add_custom_target(quillon_icon DEPENDS ${QUILLON_ICON})

    # The version in four numbers, as Windows' version information has it.
    set(QUILLON_VERSION4 "${PROJECT_VERSION}")
    string(REGEX MATCHALL "[.]" dots "${QUILLON_VERSION4}")
    list(LENGTH dots count)
    while(count LESS 3)
        string(APPEND QUILLON_VERSION4 ".0")
        math(EXPR count "${count} + 1")
    endwhile()
    # What the installer's script takes from the project (build-windows.sh hands it to makensis).
    configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsh.in
                   ${CMAKE_BINARY_DIR}/installer.nsh @ONLY)
endif()

function(quillon_program_resources target description)
    if(NOT WIN32)
        return()
    endif()
    string(REPLACE "." "," QUILLON_VERSION_COMMAS "${QUILLON_VERSION4}")
    set(QUILLON_DESCRIPTION "${description}")
    set(QUILLON_PROGRAM "${target}")
    set(QUILLON_MANIFEST "${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${QUILLON_ICON})
    add_dependencies(${target} quillon_icon)
endfunction()
