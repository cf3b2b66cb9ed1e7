# SPDX-License-Identifier: MIT
# The AppStream metainfo as software centres read it: `appstreamcli validate --pedantic`
# notes nothing but the upper case in the reverse-DNS id (which the desktop entry and the
# icon share). A validator older than AppStream 1.0 does not know the <developer> element
# that replaced <developer_name>, and notes it as unknown: that note alone is allowed too.
# Usage: cmake -DAPPSTREAMCLI=<appstreamcli> -DMETAINFO=<file> -P <this file>
execute_process(COMMAND "${APPSTREAMCLI}" --version OUTPUT_VARIABLE version_text)
string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" version "${version_text}")
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic "${METAINFO}"
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
message(STATUS "appstreamcli ${version}:\n${report}")

set(allowed "^P: [^ ]+: cid-contains-uppercase-letter ")
if(version VERSION_LESS 1.0)
    string(APPEND allowed "|^I: [^ ]+: unknown-tag developer$")
endif()
string(REPLACE "\n" ";" lines "${report}")
set(notes "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[EWIP]: " AND NOT line MATCHES "${allowed}")
        string(APPEND notes "\n  ${line}")
    endif()
endforeach()
if(NOT result EQUAL 0 OR NOT notes STREQUAL "")
    message(FATAL_ERROR "the metainfo does not validate (exit status ${result}):${notes}")
endif()
