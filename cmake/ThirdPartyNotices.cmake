# The third-party notices both packages ship: one folder (${VELORA_NOTICES_DIR}) with a folder of
# licence texts per shipped component, copied at configure time from the sources of what is
# shipped, and README.txt, which lists each component with its version and licence, says where
# its sources are and marks the program's own licence as not yet chosen.
set(VELORA_NOTICES_DIR ${CMAKE_BINARY_DIR}/notices)
set(VELORA_OWN_LICENCE_NOTE
    "The licence of Velora Apps itself has not been chosen yet; its owner (com.velora) decides it. Until then no licence to the program's own code is granted beyond what the law allows.")

file(REMOVE_RECURSE ${VELORA_NOTICES_DIR})
file(MAKE_DIRECTORY ${VELORA_NOTICES_DIR})
set(velora_notice_lines "")

# velora_notice(<folder> <version> <licence> <what> FILES <file>...): the files into <folder>.
function(velora_notice folder version licence what)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "FILES")
  foreach(file IN LISTS arg_FILES)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "licence text ${file} is missing")
    endif()
    file(COPY ${file} DESTINATION ${VELORA_NOTICES_DIR}/${folder})
  endforeach()
  set(velora_notice_lines "${velora_notice_lines}${folder}\t${version}\t${licence}\t${what}\n"
      PARENT_SCOPE)
endfunction()

# velora_notice_folder(<dir>): a folder collected elsewhere (with its components.tsv).
function(velora_notice_folder dir)
  if(NOT EXISTS ${dir}/components.tsv)
    message(FATAL_ERROR "${dir} holds no collected notices (components.tsv)")
  endif()
  file(GLOB entries LIST_DIRECTORIES true ${dir}/*)
  list(REMOVE_ITEM entries ${dir}/components.tsv)
  file(COPY ${entries} DESTINATION ${VELORA_NOTICES_DIR})
  # Only the components with licence texts: public-domain code (Qt's MD4, MD5 and SHA-1) comes
  # with none, and a line must name a folder that is there.
  file(STRINGS ${dir}/components.tsv lines)
  set(kept "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "\t.*" "" folder "${line}")
    if(IS_DIRECTORY ${dir}/${folder})
      string(APPEND kept "${line}\n")
    endif()
  endforeach()
  set(velora_notice_lines "${velora_notice_lines}${kept}" PARENT_SCOPE)
endfunction()

# The fonts ship with the module on both systems.
velora_notice(fonts - OFL-1.1 "Plus Jakarta Sans fonts (data/app_assets/assets/fonts)"
              FILES ${CMAKE_SOURCE_DIR}/assets/fonts/OFL.txt)

# velora_write_notices_readme(<sources paragraph>): README.txt from the components so far.
function(velora_write_notices_readme sources)
  string(REPLACE "\t" " | " table "${velora_notice_lines}")
  file(WRITE ${VELORA_NOTICES_DIR}/README.txt
"Velora Apps ${VELORA_VERSION_TEXT}: licences

${VELORA_OWN_LICENCE_NOTE}

The program ships the following third-party software, each under its own licence. Each line
names the folder beside this file that holds the licence texts, the version, the licence
(SPDX) and what it is:

${table}
${sources}
")
endfunction()
