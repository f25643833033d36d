// The oracle for the canonical JSON writer: generates values from a seed and prints, per value,
// one line of ordinary JSON (keys in a shuffled order) and a tab, then the value's canonical
// text, written here with the JavaScript engine's own number text and escapes: keys sorted by
// the code points of their NFC form, control characters as \u00XX in upper case, U+2028 and
// U+2029 escaped, nothing else escaped.
//   node canonical-oracle.js SEED COUNT
// For the benchmark, the same engine on lines made that way (only the part before the tab):
//   node canonical-oracle.js --canonical FILE   writes each value's canonical text, one a line
//   node canonical-oracle.js --parse FILE       reads them and writes nothing (its idle run)
'use strict';

let state = 0;
function next() { // mulberry32
  state = (state + 0x6D2B79F5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const below = (n) => Math.floor(next() * n);

const bits = new DataView(new ArrayBuffer(8));
function number() {
  switch (below(6)) {
  case 0: return below(2001) - 1000;
  case 1: return (below(2e9) - 1e9) / 10 ** below(12);
  case 2: return next() * 10 ** (below(60) - 30);
  case 3: return (next() < 0.5 ? -1 : 1) * 2 ** (below(120) - 60) * (1 + below(1e6));
  default:
    for (;;) { // any finite double, bit by bit
      bits.setUint32(0, below(2 ** 32));
      bits.setUint32(4, below(2 ** 32));
      const n = bits.getFloat64(0);
      if (Number.isFinite(n)) return n;
    }
  }
}

const pieces = ['a', 'b', 'B', '_', 'z', 'é', 'e\u0301', 'ß', '/', '"', '\\', '\u007f', '\u2028', '\u2029',
  '\ufb01', '\uff61', '\u{1F600}', '\u{10FFFF}', '漢', 'ä', 'a\u0308', ' ', ':', '\u001f'];
function text() {
  let s = '';
  const n = below(8);
  for (let i = 0; i < n; ++i) {
    const kind = below(4);
    if (kind === 0) s += String.fromCodePoint(below(0x20));
    else if (kind === 1) s += pieces[below(pieces.length)];
    else if (kind === 2) s += String.fromCodePoint(0x20 + below(0x5f));
    else {
      let c = below(0x110000);
      if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
      s += String.fromCodePoint(c);
    }
  }
  return s;
}

function value(depth) {
  switch (below(depth > 3 ? 4 : 6)) {
  case 0: return number();
  case 1: return text();
  case 2: return [true, false, null][below(3)];
  case 3: return number();
  case 4: return Array.from({length: below(5)}, () => value(depth + 1));
  default: {
    const o = {};
    const seen = new Set();
    for (let n = below(6); n > 0; --n) {
      const k = text();
      const nfc = k.normalize('NFC');
      if (seen.has(nfc)) continue; // canonically equivalent keys are one key
      seen.add(nfc);
      o[k] = value(depth + 1);
    }
    return o;
  }
  }
}

function literal(s) {
  let out = '"';
  for (const c of s) {
    if (c === '\u2028' || c === '\u2029') out += '\\u' + c.codePointAt(0).toString(16);
    else out += JSON.stringify(c).slice(1, -1).replace(/\\u([0-9a-f]{4})/, (m, h) => '\\u' + h.toUpperCase());
  }
  return out + '"';
}

const codePoints = (s) => Array.from(s.normalize('NFC'), (c) => c.codePointAt(0));
function byCodePoint(a, b) {
  const x = codePoints(a), y = codePoints(b);
  for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] - y[i];
  return x.length - y.length;
}

function canonical(v) {
  if (v === null || typeof v === 'boolean') return String(v);
  if (typeof v === 'number') return JSON.stringify(v);
  if (typeof v === 'string') return literal(v);
  if (Array.isArray(v)) return '[' + v.map(canonical).join(',') + ']';
  return '{' + Object.keys(v).sort(byCodePoint).map((k) => literal(k) + ':' + canonical(v[k])).join(',') + '}';
}

function shuffled(v) { // the same value with its keys inserted in another order
  if (Array.isArray(v)) return v.map(shuffled);
  if (v === null || typeof v !== 'object') return v;
  const keys = Object.keys(v);
  for (let i = keys.length - 1; i > 0; --i) {
    const j = below(i + 1);
    [keys[i], keys[j]] = [keys[j], keys[i]];
  }
  const o = {};
  for (const k of keys) o[k] = shuffled(v[k]);
  return o;
}

function generate(seed, count) {
  state = seed >>> 0;
  const lines = [];
  for (let i = 0; i < count; ++i) {
    const v = value(0);
    // A top-level value is wrapped, so that every line is a JSON document of one array.
    lines.push(JSON.stringify([shuffled(v)]) + '\t' + canonical(v));
  }
  process.stdout.write(lines.join('\n') + '\n');
}

function rewrite(mode, file) {
  const values = require('fs').readFileSync(file, 'utf8').split('\n').filter((l) => l)
    .map((l) => JSON.parse(l.slice(0, l.indexOf('\t')))[0]);
  if (mode === '--canonical') process.stdout.write(values.map(canonical).join('\n') + '\n');
}

if (process.argv[2] === '--canonical' || process.argv[2] === '--parse') rewrite(process.argv[2], process.argv[3]);
else generate(Number(process.argv[2]), Number(process.argv[3]));
