# Installs the build into a scratch prefix and checks what a desktop finds there.
# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DVERSION=... -DPROGRAM=...
#       -DBINDIR=... -DDATADIR=... -P check_install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(share ${PREFIX}/${DATADIR})
foreach(file ${BINDIR}/${PROGRAM} ${DATADIR}/applications/${APP_ID}.desktop
             ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The icon at each size of the hicolor theme, each PNG as large as its folder says (its
# width and height are the two 4-byte numbers at offset 16).
foreach(size 16 22 24 32 48 64 128 256 512)
    set(icon ${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    if(NOT EXISTS ${icon})
        message(FATAL_ERROR "no ${size}x${size} icon: ${icon}")
    endif()
    file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" expected ${expected})
    string(LENGTH ${expected} digits)
    math(EXPR pad "8 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    if(NOT header STREQUAL "${zeros}${expected}${zeros}${expected}")
        message(FATAL_ERROR "${icon} is not ${size}x${size}: ${header}")
    endif()
endforeach()

# The installed program knows it is installed: its files go to the user's data folder,
# named after it, and asking for help makes nothing.
set(ENV{XDG_DATA_HOME} ${PREFIX}/home-data)
unset(ENV{DISPLAY})
execute_process(COMMAND ${PREFIX}/${BINDIR}/${PROGRAM} --help
                RESULT_VARIABLE result OUTPUT_VARIABLE help)
if(NOT result EQUAL 0 OR NOT help MATCHES "in your own data folder\n  ${PREFIX}/home-data/NKR\n")
    message(FATAL_ERROR "the installed program does not name the user's data folder (${result}):\n${help}")
endif()
if(EXISTS ${PREFIX}/home-data)
    message(FATAL_ERROR "--help made the data folder")
endif()
execute_process(COMMAND ${PREFIX}/${BINDIR}/${PROGRAM} --version OUTPUT_VARIABLE version)
if(NOT version STREQUAL "NKR ${VERSION}\n")
    message(FATAL_ERROR "--version printed: ${version}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed layout checked")
