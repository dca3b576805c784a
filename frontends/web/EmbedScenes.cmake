# cmake -DOUT=<file.cpp> -DNAME_PREFIX=<prefix> -DFILES=<a.json;b.json> -P EmbedScenes.cmake
# Writes web::builtInScenes(): each file's name (NAME_PREFIX + its file name)
# and its text, byte for byte, as a raw string.
set(body "")
foreach(file ${FILES})
  file(READ "${file}" text)
  get_filename_component(name "${file}" NAME)
  string(FIND "${text}" ")scene\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the text )scene\" and cannot be built in as it is")
  endif()
  string(APPEND body "      {\"${NAME_PREFIX}${name}\", R\"scene(${text})scene\"},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from the scene files at build time; edit those instead.
#include \"frontends/web/BuiltInScenes.h\"

namespace web {

std::vector<eng::SceneText> builtInScenes() {
  return {
${body}  };
}

}  // namespace web
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
