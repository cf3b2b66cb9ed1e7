# SPDX-License-Identifier: MIT
# NEWS, the one record of the releases' changes, read for what is made from it:
#
#   SWIMPOINTS_RELEASES_XML    every release as an AppStream <release> element, newest first,
#                              for the metainfo's <releases>
#   SWIMPOINTS_RELEASE_DATE    the newest release's date, YYYY-MM-DD
#   SWIMPOINTS_RELEASE_EPOCH   that date's midnight (UTC) in seconds since 1970
#
# A release in NEWS is a heading line "Swim Points <version>, <YYYY-MM-DD>" underlined with
# '=', then paragraphs and items ("- " at the start, continued by lines indented two
# spaces), separated by blank lines. The newest release comes first and must be the
# version of project(VERSION), so that a version is not raised without its notes.
include_guard(GLOBAL)

# Text as XML character data.
function(swimpoints_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Days from 1970-01-01 to a date of the Gregorian calendar.
function(swimpoints_days_since_1970 out year month day)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

set(swimpoints_news_file "${PROJECT_SOURCE_DIR}/NEWS")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${swimpoints_news_file}")
file(STRINGS "${swimpoints_news_file}" news_lines ENCODING UTF-8)

set(heading_pattern
    "^Swim Points ([0-9][0-9.]*), ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
set(SWIMPOINTS_RELEASES_XML "")
set(SWIMPOINTS_RELEASE_DATE "")
set(release_open FALSE)
set(block "")       # the paragraph or item being read
set(block_kind "")  # p or li
set(list_open FALSE)
# Ends the block being read, as a <p> or an <li> of the release being written.
macro(swimpoints_news_end_block)
    if(NOT block_kind STREQUAL "")
        swimpoints_xml_escape(block "${block}")
        if(block_kind STREQUAL "li" AND NOT list_open)
            string(APPEND SWIMPOINTS_RELEASES_XML "        <ul>\n")
            set(list_open TRUE)
        elseif(block_kind STREQUAL "p" AND list_open)
            string(APPEND SWIMPOINTS_RELEASES_XML "        </ul>\n")
            set(list_open FALSE)
        endif()
        if(list_open)
            string(APPEND SWIMPOINTS_RELEASES_XML "          <li>${block}</li>\n")
        else()
            string(APPEND SWIMPOINTS_RELEASES_XML "        <p>${block}</p>\n")
        endif()
    endif()
    set(block "")
    set(block_kind "")
endmacro()
macro(swimpoints_news_end_release)
    swimpoints_news_end_block()
    if(list_open)
        string(APPEND SWIMPOINTS_RELEASES_XML "        </ul>\n")
        set(list_open FALSE)
    endif()
    if(release_open)
        string(APPEND SWIMPOINTS_RELEASES_XML "      </description>\n    </release>\n")
        set(release_open FALSE)
    endif()
endmacro()

foreach(line IN LISTS news_lines)
    if(line MATCHES "${heading_pattern}")
        swimpoints_news_end_release()
        set(version "${CMAKE_MATCH_1}")
        set(date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
        if(NOT SWIMPOINTS_RELEASE_DATE)
            if(NOT version STREQUAL PROJECT_VERSION)
                message(FATAL_ERROR "NEWS: its newest release is ${version}, the project's "
                                    "version ${PROJECT_VERSION}: add the release's notes")
            endif()
            set(SWIMPOINTS_RELEASE_DATE "${date}")
            swimpoints_days_since_1970(days ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
            math(EXPR SWIMPOINTS_RELEASE_EPOCH "${days} * 86400")
        endif()
        string(APPEND SWIMPOINTS_RELEASES_XML
               "    <release version=\"${version}\" date=\"${date}\">\n      <description>\n")
        set(release_open TRUE)
    elseif(line MATCHES "^=+$" OR NOT release_open)
        # the heading's underline
    elseif(line MATCHES "^ *$")
        swimpoints_news_end_block()
    elseif(line MATCHES "^- (.*)$")
        swimpoints_news_end_block()
        set(block "${CMAKE_MATCH_1}")
        set(block_kind li)
    elseif(NOT block_kind STREQUAL "")
        string(STRIP "${line}" line)
        string(APPEND block " ${line}")
    else()
        set(block "${line}")
        set(block_kind p)
    endif()
endforeach()
swimpoints_news_end_release()
if(NOT SWIMPOINTS_RELEASE_DATE)
    message(FATAL_ERROR "NEWS names no release (a line \"Swim Points <version>, <date>\")")
endif()
string(REGEX REPLACE "\n$" "" SWIMPOINTS_RELEASES_XML "${SWIMPOINTS_RELEASES_XML}")
