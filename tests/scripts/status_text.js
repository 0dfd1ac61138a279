'use strict';
// The status text the plug-in's "requeststatus" answers with, and what it holds.
// Until the plug-in's script face can be run here, the tests read a fixture of the same
// shape; a test of the real text passes that text to decodeStatus and runPanel instead.
// The fixture's images are PNG headers only (signature, IHDR of the real sizes, IEND): the
// panel passes them on unread, and only their sizes are checked.

const fs = require('node:fs');
const path = require('node:path');

const FIXTURE = path.join(__dirname, 'fixtures', 'requeststatus.txt');

function fixtureStatusText() { return fs.readFileSync(FIXTURE, 'latin1'); }

const PNG_SIGNATURE = '\x89PNG\r\n\x1a\n';

// The shortcut and the six images as byte strings, with each PNG's size from its header.
function decodeStatus(text) {
    const lines = text.split('\n');
    const shortcut = /^var shortcutValue = (-?\d+);$/.exec(lines[0]);
    if (!shortcut)
        throw new Error(`bad first line: ${lines[0]}`);
    const images = [];
    for (let i = 0; i < 6; ++i) {
        const line = lines[i + 1] || '';
        const match = new RegExp(`^var button${i}Hex = "((?:\\\\x[0-9a-f]{2})*)";$`).exec(line);
        if (!match)
            throw new Error(`bad line for image ${i}: ${line.slice(0, 60)}`);
        const bytes = match[1].replace(/\\x([0-9a-f]{2})/g,
                                       (all, hex) => String.fromCharCode(parseInt(hex, 16)));
        if (!bytes.startsWith(PNG_SIGNATURE) || bytes.slice(12, 16) !== 'IHDR') {
            throw new Error(`image ${i} is not a PNG`);
        }
        const word = (at) => Buffer.from(bytes.slice(at, at + 4), 'latin1').readUInt32BE(0);
        images.push({bytes, width : word(16), height : word(20)});
    }
    if (lines.length !== 8 || lines[7] !== '')
        throw new Error('text after the six images');
    return {shortcutValue : Number(shortcut[1]), images};
}

module.exports = {
    fixtureStatusText,
    decodeStatus,
    FIXTURE
};
