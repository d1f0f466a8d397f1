// The last step of the page's build: lists every file of the page folder with the SHA-256 of its
// bytes into the service worker (sw.js, from its template), and writes a gzipped copy (FILE.gz) of
// each one that compresses, for servers that send precompressed files (./dev web-serve does).
//   node tools/web/page-files.mjs PAGE_DIR SW_TEMPLATE
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [dir, template] = process.argv.slice(2);
if (!dir || !template) {
  console.error('usage: node tools/web/page-files.mjs PAGE_DIR SW_TEMPLATE');
  process.exit(2);
}

function walk(sub) {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
    const rel = sub ? `${sub}/${e.name}` : e.name;
    if (e.isDirectory()) out.push(...walk(rel));
    else if (e.isFile() && rel !== 'sw.js' && !rel.endsWith('.gz')) out.push(rel);
  }
  return out;
}

const files = {};
for (const rel of walk('').sort()) {
  const bytes = fs.readFileSync(path.join(dir, rel));
  files[rel] = crypto.createHash('sha256').update(bytes).digest('hex');
  const gz = path.join(dir, rel + '.gz');
  // PNGs are compressed already; a .gz that saves under 5 % is not worth a second file.
  const packed = rel.endsWith('.png') ? null : zlib.gzipSync(bytes, { level: 9 });
  if (packed && packed.length < bytes.length * 0.95) fs.writeFileSync(gz, packed);
  else fs.rmSync(gz, { force: true });
}
const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
const head = `const FILES = ${JSON.stringify(files, null, 1)};\nconst VERSION = '${version}';\n`;
fs.writeFileSync(path.join(dir, 'sw.js'), head + fs.readFileSync(template, 'utf8'));
console.log(`page-files: ${Object.keys(files).length} files, build ${version}`);
