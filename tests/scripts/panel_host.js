'use strict';
// A small stand-in for what the panel script meets in the host: File, Folder, the external
// object, alert and the window, group and image elements. Logic only: it records what the
// script asks for and lets a test play mouse events on the elements.

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const SCRIPT = path.join(__dirname, '..', '..', 'scripts', 'Quorvel.jsx');

function scriptSource() { return fs.readFileSync(SCRIPT, 'utf8'); }

// Paths as the host gives them: the separator the current folder uses.
function parentPath(text) {
    const cut = Math.max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    return cut > 0 ? text.slice(0, cut) : text;
}

class Element {
    constructor(type, bounds, image) {
        this.type = type;
        // Copied out of the script's realm so that tests compare them as plain arrays.
        this.bounds = bounds ? Array.from(bounds) : undefined;
        this.image = image;
        this.children = [];
        this.listeners = {};
        this.helpTip = '';
        this._location = bounds ? {x : bounds[0], y : bounds[1]} : {x : 0, y : 0};
    }
    get location() { return this._location; }
    set location(point) {
        this._location =
            Array.isArray(point) ? {x : point[0], y : point[1]} : {x : point.x, y : point.y};
    }
    add(type, bounds, image) {
        const child = new Element(type, bounds, image);
        this.children.push(child);
        return child;
    }
    // As in the host: one function is registered once per event type however often it is added.
    addEventListener(type, handler) {
        const list = this.listeners[type] || (this.listeners[type] = []);
        if (!list.includes(handler))
            list.push(handler);
    }
    removeEventListener(type, handler) {
        const list = this.listeners[type] || [];
        const at = list.indexOf(handler);
        if (at >= 0)
            list.splice(at, 1);
    }
    hasListener(type) { return (this.listeners[type] || []).length > 0; }
    dispatch(type) {
        for (const handler of [...(this.listeners[type] || [])])
            handler({type, target : this});
    }
}

// options:
//   fs: "Windows" or "Macintosh"; current: the current folder's path;
//   files: paths that exist; statusText: what "requeststatus" hands back;
//   asPanel: run as a docked panel (the host's panel is the script's this);
//   execute(command, args): answers the other commands (default: undefined);
//   failOpen: an error text the external object's creation throws.
function runPanel(options) {
    const record = {alerts : [], calls : [], loaded : 0, windows : [], shown : []};
    const files = new Set(options.files || []);

    // A palette window is not a panel, as in the host.
    class Shown extends Element {
        show() { record.shown.push(this); }
    }
    class Panel extends Shown {}
    class Window extends Shown {
        constructor(kind, title, bounds, properties) {
            super('window', bounds);
            Object.assign(this, {kind, title, properties : {...properties}});
            record.windows.push(this);
        }
    }
    class Folder {
        constructor(text) { this.fsName = text; }
        get parent() { return new Folder(parentPath(this.fsName)); }
    }
    Folder.current = new Folder(options.current);
    class File {
        constructor(text) { this.fsName = text; }
        get exists() { return files.has(this.fsName); }
    }
    File.fs = options.fs;

    const context =
        vm.createContext({File, Folder, Panel, Window, alert : (text) => record.alerts.push(text)});
    class ExternalObject {
        constructor(spec) {
            if (options.failOpen)
                throw new Error(options.failOpen);
            this.spec = spec;
            this.open = true;
            record.loaded += 1;
            record.calls.push([ 'create', spec ]);
        }
        execute(command, ...args) {
            record.calls.push([ 'execute', command, ...args ]);
            if (!this.open)
                throw new Error('execute after unload');
            if (command === 'requeststatus') {
                // A result of the script-text type: the engine runs it in the caller's scope.
                vm.runInContext(options.statusText, context);
                return undefined;
            }
            return options.execute ? options.execute(command, args) : undefined;
        }
        unload() {
            record.calls.push([ 'unload' ]);
            this.open = false;
            record.loaded -= 1;
        }
    }
    context.ExternalObject = ExternalObject;

    const hostPanel = options.asPanel ? new Panel('panel') : undefined;
    // The host runs the file with its panel (or the engine's global object) as this.
    const body =
        vm.runInContext(`(function () {\n${scriptSource()}\n})`, context, {filename : SCRIPT});
    body.call(hostPanel === undefined ? vm.runInContext('this', context) : hostPanel);

    const panel = hostPanel || record.windows[0];
    const group = panel && panel.children.find((child) => child.type === 'group');
    // Each button is the sprite's image element and the empty one over it that takes the mouse.
    const buttons = {};
    if (group) {
        for (const element of group.children) {
            if (element.cmd !== undefined)
                buttons[element.cmd] = element;
        }
    }
    return {record, context, panel, group, buttons};
}

module.exports = {
    runPanel,
    scriptSource,
    SCRIPT
};
