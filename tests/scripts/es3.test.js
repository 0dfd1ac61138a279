'use strict';
// The host's script engine knows ECMAScript 3 only. Node parses far more, so besides
// compiling the script this scans its code (comments and strings left out) for what ES3 lacks.
const test = require('node:test');
const assert = require('node:assert/strict');
const vm = require('node:vm');
const {scriptSource, SCRIPT} = require('./panel_host');

const FORBIDDEN = [
    [ /\blet\b/, 'let' ],
    [ /\bconst\b/, 'const' ],
    [ /=>/, 'an arrow function' ],
    [ /`/, 'a template literal' ],
    [ /\bJSON\s*\./, 'the JSON object' ],
    [ /\.\s*(forEach|map|filter|reduce|some|every)\s*\(/, 'an array method ES3 lacks' ],
    [ /\b(class|yield|async|await)\b|\bfor\s*\([^)]*\bof\b/, 'a later keyword' ],
    [ /,\s*[\]}]/, 'a trailing comma' ],
    [ /\.\.\./, 'spread' ],
];

// The code with comments removed and each string or regular expression literal emptied.
function codeOnly(source) {
    let out = '';
    let i = 0;
    while (i < source.length) {
        const c = source[i];
        const next = source[i + 1];
        if (c === '/' && next === '/') {
            while (i < source.length && source[i] !== '\n')
                ++i;
        } else if (c === '/' && next === '*') {
            const end = source.indexOf('*/', i + 2);
            i = end < 0 ? source.length : end + 2;
            out += ' ';
        } else if (c === '"' || c === "'") {
            ++i;
            while (i < source.length && source[i] !== c)
                i += source[i] === '\\' ? 2 : 1;
            ++i;
            out += c + c;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

function findings(source) {
    const code = codeOnly(source);
    return FORBIDDEN.filter(([ pattern ]) => pattern.test(code)).map(([, what ]) => what);
}

test('the panel script compiles and keeps to ES3', () => {
    assert.doesNotThrow(() => new vm.Script(scriptSource(), {filename : SCRIPT}));
    assert.deepEqual(findings(scriptSource()), []);
});

test('the scan finds what ES3 lacks and passes what it has', () => {
    const cases = [
        [ 'let a = 1;', [ 'let' ] ],
        [ 'const a = 1;', [ 'const' ] ],
        [ 'var f = (a) => a;', [ 'an arrow function' ] ],
        [ 'var s = `x`;', [ 'a template literal' ] ],
        [ 'var o = JSON.parse(t);', [ 'the JSON object' ] ],
        [ 'list.forEach(f);', [ 'an array method ES3 lacks' ] ],
        [ 'var a = [1, 2,];', [ 'a trailing comma' ] ],
        [ 'var o = {a: 1,\n};', [ 'a trailing comma' ] ],
        [ 'f(...args);', [ 'spread' ] ],
        [ 'for (var x of list) {}', [ 'a later keyword' ] ],
        // Words in comments and strings are not code.
        [ '// let const => JSON.x\nvar a = "let `x` => JSON.parse()"; /* const, ] */', [] ],
        [ "var b = 'it\\'s => fine';", [] ],
        [ 'var letter = 1, constant = 2; var json = {JSONish: 1};', [] ],
    ];
    for (const [source, expected] of cases)
        assert.deepEqual(findings(source), expected, source);
});
