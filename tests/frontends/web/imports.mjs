// The module asks its host for exactly the calls Exports.h lists, the shared
// WASI shim answers every one of them, the module offers every export that
// Exports.h declares, and the page's copy is the same module as node's.
//   node imports.mjs <trivia.wasm> <Exports.h> <site>
import fs from 'node:fs';
import path from 'node:path';
import { makeWasi } from '../../../frontends/web/js/wasi.js';
import { siteFile as siteName } from '../../../tools/web/names.mjs';

const [wasmFile, header, site] = process.argv.slice(2);
const siteFile = path.join(site, siteName(site, 'trivia.wasm'));
const bytes = fs.readFileSync(wasmFile);
const module = new WebAssembly.Module(bytes);
const failures = [];

const expectedImports = [
  'trivia.store_get', 'trivia.store_set',
  'wasi_snapshot_preview1.environ_get', 'wasi_snapshot_preview1.environ_sizes_get',
  'wasi_snapshot_preview1.fd_close', 'wasi_snapshot_preview1.fd_seek', 'wasi_snapshot_preview1.fd_write',
  'wasi_snapshot_preview1.proc_exit', 'wasi_snapshot_preview1.random_get',
];
const imports = WebAssembly.Module.imports(module).map((i) => `${i.module}.${i.name}`).sort();
if (JSON.stringify(imports) !== JSON.stringify(expectedImports))
  failures.push(`imports: expected ${expectedImports.join(' ')}\n         got      ${imports.join(' ')}`);

const shim = makeWasi().imports;
for (const i of WebAssembly.Module.imports(module))
  if (i.module === 'wasi_snapshot_preview1' && typeof shim[i.name] !== 'function')
    failures.push(`wasi.js does not answer ${i.name}`);

// Exports.h declares each export once, as TRIVIA_EXPORT(name).
const declared = [...fs.readFileSync(header, 'utf8').matchAll(/^TRIVIA_EXPORT\((\w+)\)/gm)].map((m) => m[1]);
if (declared.length < 10) failures.push(`Exports.h declares only ${declared.length} exports`);
const exported = new Set(WebAssembly.Module.exports(module).map((e) => e.name));
for (const name of [...declared, 'memory', '_initialize'])
  if (!exported.has(name)) failures.push(`the module does not export ${name}`);

if (!fs.readFileSync(siteFile).equals(bytes)) failures.push(`${siteFile} is not the same module as ${wasmFile}`);

if (failures.length) {
  console.log(failures.join('\n'));
  process.exit(1);
}
console.log(`imports: ${imports.length}, exports: ${exported.size}`);
