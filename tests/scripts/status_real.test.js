'use strict';
// The status text of the real plug-in, written by the stand-in host's script face from the
// Windows build of Quorvel.aex (QUORVEL_STATUS_TEXT names the file): the panel runs it and
// builds its buttons from the images it carries.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {runPanel} = require('./panel_host');
const {decodeStatus} = require('./status_text');

const FILE = process.env.QUORVEL_STATUS_TEXT;

test('the plug-in\'s status text holds the six images at the panel\'s sizes',
     {skip : FILE ? false : 'QUORVEL_STATUS_TEXT names no file'}, () => {
         const text = fs.readFileSync(FILE, 'latin1');
         const status = decodeStatus(text);
         assert.ok(Number.isInteger(status.shortcutValue));
         assert.deepEqual(status.images.map((image) => [image.width, image.height]),
                          [ [ 28, 112 ], [ 28, 84 ], [ 28, 84 ], [ 28, 84 ], [ 28, 84 ], [ 18, 18 ] ]);

         const plugin = 'C:\\Hosts\\Host 24/Plug-ins/Lumivex/Quorvel.aex';
         const {record, buttons, context} = runPanel({
             fs : 'Windows',
             current : 'C:\\Hosts\\Host 24\\Support Files\\Scripts',
             files : [ plugin ],
             statusText : text,
         });
         assert.deepEqual(record.alerts, []);
         assert.equal(context.shortcutValue, status.shortcutValue);
         const used = {screenshot : 0, export : 1, gallery : 2, preferences : 3, logo : 4};
         assert.deepEqual(Object.keys(buttons).sort(), Object.keys(used).sort());
         for (const [command, index] of Object.entries(used))
             assert.equal(buttons[command].bitmap.image, status.images[index].bytes, command);
     });
