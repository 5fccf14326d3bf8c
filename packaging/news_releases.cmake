# Turns NEWS.md into the metainfo's <release> elements, so the software centre's history is the
# players' list of changes and nothing else.
#
# NEWS.md is headed "## VERSION (YYYY-MM-DD)" for each version, newest first; under a heading,
# a line starting "- " opens an item of a list, a line indented by two spaces goes on with the
# item above, any other line is a paragraph, and blank lines end both. Back-quotes are left
# out, as AppStream's descriptions hold no code markup.

# news_paragraph_xml(TEXT OUT): TEXT escaped for XML, without its back-quotes.
function(news_paragraph_xml text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "`" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# vexilor_news_releases(NEWS VERSION DATE OUT): the <release> elements of NEWS, indented for the
# metainfo, after checking that its newest entry is VERSION of DATE.
function(vexilor_news_releases news version date out)
  file(STRINGS ${news} lines)
  set(xml "")
  set(first_heading "")
  set(block "")
  set(block_kind "")
  set(in_list FALSE)
  set(in_release FALSE)
  # A trailing blank line closes the last block.
  list(APPEND lines "")
  foreach(line IN LISTS lines)
    # A line that ends a block, or opens one, first writes out the block that stood open.
    set(ends_block FALSE)
    if(line STREQUAL "" OR line MATCHES "^## " OR line MATCHES "^- ")
      set(ends_block TRUE)
    elseif(NOT line MATCHES "^  " AND block_kind STREQUAL "item")
      set(ends_block TRUE)
    endif()
    if(ends_block AND NOT block_kind STREQUAL "")
      news_paragraph_xml("${block}" text)
      if(block_kind STREQUAL "item")
        if(NOT in_list)
          string(APPEND xml "        <ul>\n")
          set(in_list TRUE)
        endif()
        string(APPEND xml "          <li>${text}</li>\n")
      else()
        string(APPEND xml "        <p>${text}</p>\n")
      endif()
      set(block_kind "")
    endif()
    if(in_list AND NOT line MATCHES "^- " AND NOT line MATCHES "^  " AND NOT line STREQUAL "")
      string(APPEND xml "        </ul>\n")
      set(in_list FALSE)
    endif()

    if(line MATCHES "^## ")
      if(NOT line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        message(FATAL_ERROR "${news}: a version's heading is \"## VERSION (YYYY-MM-DD)\": ${line}")
      endif()
      if(in_release)
        string(APPEND xml "      </description>\n    </release>\n")
      endif()
      if(first_heading STREQUAL "")
        set(first_heading "${line}")
      endif()
      string(APPEND xml "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\">\n"
        "      <description>\n")
      set(in_release TRUE)
    elseif(NOT in_release OR line STREQUAL "")
      # The title and the words above the first version are for readers of the file alone.
    elseif(line MATCHES "^- (.*)")
      set(block "${CMAKE_MATCH_1}")
      set(block_kind "item")
    elseif(line MATCHES "^  +(.*)" AND block_kind STREQUAL "item")
      string(APPEND block " ${CMAKE_MATCH_1}")
    elseif(block_kind STREQUAL "paragraph")
      string(APPEND block " ${line}")
    else()
      set(block "${line}")
      set(block_kind "paragraph")
    endif()
  endforeach()
  if(in_list)
    string(APPEND xml "        </ul>\n")
  endif()
  if(in_release)
    string(APPEND xml "      </description>\n    </release>\n")
  endif()
  if(NOT first_heading STREQUAL "## ${version} (${date})")
    message(FATAL_ERROR "${news}'s newest entry is not version ${version} of ${date}, the "
      "project's: ${first_heading}")
  endif()
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()
