# Reads the release notes, NEWS.md, into what the package and the AppStream metadata are made of.
#
# kalvestro_read_news(<NEWS.md> <maintainer>) sets:
#   KALVESTRO_RELEASE_DATE        the newest release's date, YYYY-MM-DD
#   KALVESTRO_RELEASE_EPOCH       that date's changelog time (midnight UTC, plus a second for each
#                                 earlier release of that day), in seconds since 1970
#   KALVESTRO_DEBIAN_CHANGELOG    every release, in the format of a Debian changelog
#   KALVESTRO_APPSTREAM_RELEASES  every release, as AppStream <release> elements
# and stops the configure step when the newest release is not the project's version, so that the
# version is set in one place only.

# Days since 1970-01-01 of a Gregorian date (the civil-from-days arithmetic, run backwards).
function(kalvestro_days_from_civil year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# The list items of one release, each joined into one line, as AppStream markup.
macro(_kalvestro_news_end_item)
  if(NOT item STREQUAL "")
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND release_items "          <li>${item}</li>\n")
    set(item "")
  endif()
endmacro()

macro(_kalvestro_news_end_release)
  _kalvestro_news_end_item()
  if(NOT version STREQUAL "")
    if(release_items STREQUAL "")
      message(FATAL_ERROR "${news}: release ${version} lists no changes")
    endif()
    string(APPEND changelog "\n -- ${maintainer}  ${debian_date}\n\n")
    string(APPEND releases
      "    <release version=\"${version}\" date=\"${date}\">\n"
      "      <description>\n        <ul>\n${release_items}        </ul>\n      </description>\n"
      "    </release>\n")
  endif()
endmacro()

function(kalvestro_read_news news maintainer)
  set(weekdays Thu Fri Sat Sun Mon Tue Wed)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  file(READ "${news}" text)
  # Markdown's code quotes mean nothing in a changelog; brackets and semicolons would break the list
  # of lines below, so they travel as placeholders.
  string(REPLACE "`" "" text "${text}")
  string(REPLACE ";" "@semicolon@" text "${text}")
  string(REPLACE "[" "@open@" text "${text}")
  string(REPLACE "]" "@close@" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(heading "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
  # Every release's date, newest first, to tell how many earlier releases share a release's day.
  set(dates "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${heading}")
      list(APPEND dates "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
    endif()
  endforeach()
  set(version "")
  set(newest "")
  set(item "")
  set(changelog "")
  set(releases "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${heading}")
      _kalvestro_news_end_release()
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(month ${CMAKE_MATCH_3})
      set(day ${CMAKE_MATCH_4})
      set(date "${year}-${month}-${day}")
      kalvestro_days_from_civil(${year} ${month} ${day} days)
      math(EXPR weekday "${days} % 7")
      list(GET weekdays ${weekday} weekday)
      math(EXPR month_index "${month} - 1")
      list(GET months ${month_index} month_name)
      # Releases of one day follow each other by the second, so that each changelog entry (and
      # each build's timestamp) is newer than the one before it, as Debian's tools require.
      list(POP_FRONT dates)
      set(earlier_that_day 0)
      foreach(earlier IN LISTS dates)
        if(earlier STREQUAL date)
          math(EXPR earlier_that_day "${earlier_that_day} + 1")
        endif()
      endforeach()
      if(earlier_that_day LESS 10)
        set(seconds "0${earlier_that_day}")
      else()
        set(seconds "${earlier_that_day}")
      endif()
      set(debian_date "${weekday}, ${day} ${month_name} ${year} 00:00:${seconds} +0000")
      if(newest STREQUAL "")
        set(newest ${version})
        set(KALVESTRO_RELEASE_DATE ${date} PARENT_SCOPE)
        math(EXPR epoch "${days} * 86400 + ${earlier_that_day}")
        set(KALVESTRO_RELEASE_EPOCH ${epoch} PARENT_SCOPE)
      endif()
      set(release_items "")
      string(APPEND changelog "kalvestro (${version}) unstable; urgency=medium\n\n")
    elseif(line STREQUAL "## Unreleased" AND version STREQUAL "")
      # What has changed since the newest release: in no changelog until it is one. Its lines go
      # with the introduction below.
    elseif(line MATCHES "^##")
      message(FATAL_ERROR "${news}: not a release heading: ${line}")
    elseif(version STREQUAL "")
      # The introduction before the first release.
    elseif(line MATCHES "^- (.+)$")
      _kalvestro_news_end_item()
      set(item "${CMAKE_MATCH_1}")
      string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +([^ ].*)$" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
      string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    elseif(line STREQUAL "")
      _kalvestro_news_end_item()
    else()
      message(FATAL_ERROR "${news}: not a list line of release ${version}: ${line}")
    endif()
  endforeach()
  _kalvestro_news_end_release()

  if(NOT newest STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${news}: the newest release is '${newest}', the project's version is "
                        "${PROJECT_VERSION}: add the release notes of ${PROJECT_VERSION}")
  endif()
  foreach(output changelog releases)
    string(REPLACE "@semicolon@" ";" ${output} "${${output}}")
    string(REPLACE "@open@" "[" ${output} "${${output}}")
    string(REPLACE "@close@" "]" ${output} "${${output}}")
  endforeach()
  string(STRIP "${changelog}" changelog)
  set(KALVESTRO_DEBIAN_CHANGELOG "${changelog}\n" PARENT_SCOPE)
  set(KALVESTRO_APPSTREAM_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
