// The site's files by the names the page's code asks for them. The build
// names each by its content's hash ("trivia.wasm" ships as
// "trivia.<hash>.wasm", kept by browsers for good) and writes the table
// below; unbuilt, every file is named as itself.

const FILES = {};

export const siteFile = (name) => FILES[name] || name;
