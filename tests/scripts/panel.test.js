'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {runPanel} = require('./panel_host');
const {fixtureStatusText, decodeStatus} = require('./status_text');

const WINDOWS = {
    fs : 'Windows',
    current : 'C:\\Hosts\\Host 24\\Support Files\\Scripts',
    plugin : 'C:\\Hosts\\Host 24/Plug-ins/Lumivex/Quorvel.aex',
};
const MAC = {
    fs : 'Macintosh',
    current : '/Applications/Host 24/Scripts/ScriptUI Panels',
    plugin : '/Applications/Host 24/Plug-ins/Lumivex/Quorvel.plugin',
};

function start(system, options = {}) {
    return runPanel({
        fs : system.fs,
        current : system.current,
        files : [ system.plugin ],
        statusText : fixtureStatusText(),
        ...options,
    });
}

test('the plug-in path on each file system and the start-up status call', () => {
    for (const system of [WINDOWS, MAC]) {
        const {record} = start(system);
        assert.deepEqual(record.alerts, [], system.fs);
        assert.deepEqual(
            record.calls,
            [ [ 'create', `lib:${system.plugin}` ], [ 'execute', 'requeststatus' ], [ 'unload' ] ],
            system.fs);
    }
});

test('a host without the plug-in file shows the alert and builds nothing', () => {
    // The file lies elsewhere: the other system's name in the right folder.
    const {record} =
        start(WINDOWS, {files : [ 'C:\\Hosts\\Host 24/Plug-ins/Lumivex/Quorvel.plugin' ]});
    assert.deepEqual(record.alerts, [ 'Quorvel: Could not load plugin Quorvel.' ]);
    assert.deepEqual(record.calls, []);
    assert.deepEqual(record.windows, []);
    assert.deepEqual(record.shown, []);
});

test('a palette of its own, or the host panel shown', () => {
    const palette = start(WINDOWS);
    assert.equal(palette.record.windows.length, 1);
    const window = palette.record.windows[0];
    assert.deepEqual([ window.kind, window.title, window.bounds, window.properties.resizeable ],
                     [ 'palette', 'Quorvel', [ 100, 100, 500, 600 ], true ]);
    assert.deepEqual(palette.record.shown, [ window ], 'a palette that is not shown cannot be used');

    const docked = start(WINDOWS, {asPanel : true});
    assert.deepEqual(docked.record.windows, []);
    assert.deepEqual(docked.record.shown, [ docked.panel ]);
    assert.equal(Object.keys(docked.buttons).length, 5);
});

test('the five buttons: group, positions, sprites and help tips', () => {
    const {group, buttons} = start(WINDOWS);
    const images = decodeStatus(fixtureStatusText()).images;
    assert.deepEqual(group.bounds, [ 5, 8, 198, 36 ]);
    const expected = [
        [ 'screenshot', 0, 112, 0, 'Take a screenshot' ],
        [ 'gallery', 39, 84, 2, 'Open Gallery' ],
        [ 'export', 78, 84, 1, 'Export' ],
        [ 'preferences', 117, 84, 3, 'Settings' ],
        [ 'logo', 165, 84, 4, "Visit Lumivex's website" ],
    ];
    // Each button is a sprite element then the empty element over it, in the order above.
    assert.equal(group.children.length, 2 * expected.length);
    expected.forEach(([ command, x, height, image, tip ], i) => {
        const sprite = group.children[2 * i];
        const button = group.children[2 * i + 1];
        assert.equal(button.cmd, command);
        assert.equal(button.bitmap, sprite, command);
        assert.deepEqual(sprite.bounds, [ x, 0, x + 28, height ], command);
        assert.deepEqual(button.bounds, sprite.bounds, command);
        assert.equal(sprite.image, images[image].bytes, command);
        assert.equal(button.image, undefined, command);
        assert.equal(button.helpTip, tip);
        assert.deepEqual([ button.state, button.mouseDown, button.mouseHover ],
                         [ 'normal', false, false ], command);
        assert.deepEqual(Object.keys(sprite.listeners), [],
                         `${command}: the sprite takes no mouse events`);
        for (const type of ['mouseover', 'mousedown', 'mouseup'])
            assert.ok(button.hasListener(type), command);
        assert.ok(!button.hasListener('mouseout'), command);
    });
});

// Plays mouse events on one button and, after each, reads the sprite's offset, the flags,
// whether a mouseout listener is registered and which commands were sent so far.
function play(command, events) {
    const sent = [];
    const {buttons, record} = start(WINDOWS, {execute : (name) => (sent.push(name), 0)});
    const button = buttons[command];
    return events.map((type) => {
        button.dispatch(type);
        return [
            type, button.bitmap.location.y, button.mouseHover, button.mouseDown,
            button.hasListener('mouseout'), [...sent ], record.loaded
        ];
    });
}

test('sprite offsets on hover, press and release', () => {
    const cases = [
        {
            name : 'screenshot pressed and released over it',
            command : 'screenshot',
            steps : [
                [ 'mouseover', -28, true, false, true, [], 0 ],
                [ 'mousedown', -84, true, true, true, [], 0 ],
                [ 'mouseup', -28, true, false, true, [ 'screenshot' ], 0 ],
                [ 'mouseout', 0, false, false, false, [ 'screenshot' ], 0 ],
            ],
        },
        {
            name : 'other buttons have no pressed row',
            command : 'gallery',
            steps : [
                [ 'mouseover', -28, true, false, true, [], 0 ],
                [ 'mousedown', -28, true, true, true, [], 0 ],
                [ 'mouseup', -28, true, false, true, [ 'gallery' ], 0 ],
            ],
        },
        {
            name : 'released outside after the press still sends the command',
            command : 'screenshot',
            steps : [
                [ 'mouseover', -28, true, false, true, [], 0 ],
                [ 'mousedown', -84, true, true, true, [], 0 ],
                [ 'mouseout', 0, false, false, false, [], 0 ],
                [ 'mouseup', 0, false, false, false, [ 'screenshot' ], 0 ],
            ],
        },
        {
            name : 'a second hover after leaving',
            command : 'logo',
            steps : [
                [ 'mouseover', -28, true, false, true, [], 0 ],
                [ 'mouseout', 0, false, false, false, [], 0 ],
                [ 'mouseover', -28, true, false, true, [], 0 ],
            ],
        },
    ];
    for (const {name, command, steps} of cases) {
        assert.deepEqual(play(command, steps.map((step) => step[0])), steps, name);
    }
});

test('each click opens the plug-in, sends its command word and unloads it', () => {
    const {buttons, record} =
        start(MAC, {execute : (command) => (command === 'preferences' ? 7 : undefined)});
    record.calls.length = 0;
    for (const command
             of ['screenshot', 'gallery', 'export', 'preferences', 'logo', 'screenshot']) {
        buttons[command].dispatch('mouseover');
        buttons[command].dispatch('mousedown');
        buttons[command].dispatch('mouseup');
        buttons[command].dispatch('mouseout');
        assert.equal(record.loaded, 0, `${command}: still loaded after the click`);
    }
    const spec = `lib:${MAC.plugin}`;
    const expected = [];
    for (const command
             of ['screenshot', 'gallery', 'export', 'preferences', 'logo', 'screenshot']) {
        expected.push([ 'create', spec ], [ 'execute', command ], [ 'unload' ]);
    }
    assert.deepEqual(record.calls, expected);
    assert.equal(buttons.preferences.callback('preferences'), 7,
                 'the command answer reaches the caller');
});

test('errors are shown and leave the plug-in unloaded', async (t) => {
    await t.test('a command that fails answers -1', () => {
        const {buttons, record} = start(WINDOWS, {
            execute : (command) => { throw new Error(`${command} failed`); },
        });
        assert.equal(buttons.export.callback('export'), -1);
        assert.deepEqual(record.alerts, [ 'Error: export failed' ]);
        assert.equal(record.loaded, 0);
    });
    await t.test('the external object cannot be created at start-up', () => {
        const {record, panel} = start(WINDOWS, {failOpen : 'no such library'});
        assert.deepEqual(record.alerts, [ 'Error: no such library' ]);
        assert.ok(panel, 'the panel is still returned');
        assert.deepEqual(panel.children, []);
    });
    await t.test('the status call fails', () => {
        const {record, panel} = start(WINDOWS, {statusText : 'throw new Error("status failed");'});
        assert.deepEqual(record.alerts, [ 'Error: status failed' ]);
        assert.equal(record.loaded, 0);
        assert.deepEqual(panel.children, []);
    });
    await t.test('a status text without the images', () => {
        const {record, panel} = start(WINDOWS, {statusText : 'var shortcutValue = 0;\n'});
        assert.equal(record.alerts.length, 1);
        assert.match(record.alerts[0], /button0Hex/);
        assert.equal(record.loaded, 0);
        assert.equal(panel.children.length, 1, 'the group is built, no button in it');
        assert.deepEqual(panel.children[0].children, []);
    });
});

test('the status text fixture has the shape and sizes the plug-in gives', () => {
    const status = decodeStatus(fixtureStatusText());
    assert.equal(status.shortcutValue, 3);
    assert.deepEqual(status.images.map((image) => [image.width, image.height]),
                     [ [ 28, 112 ], [ 28, 84 ], [ 28, 84 ], [ 28, 84 ], [ 28, 84 ], [ 18, 18 ] ]);
    // A mangled text is refused rather than read half.
    for (const bad of ['var shortcutValue = ;\n', fixtureStatusText().replace('\\x89', '\\x8'),
                       fixtureStatusText().replace('\\x89', '\\X89'), `${fixtureStatusText()}x`]) {
        assert.throws(() => decodeStatus(bad));
    }
});
