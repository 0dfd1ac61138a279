// Quorvel panel: five image buttons that each hand one command word to the plug-in.
// The panel keeps no state of its own and never keeps the plug-in loaded: every call opens
// the plug-in file as an external object, runs one command and unloads it again.
// Written for the host's script engine (ECMAScript 3): var only, no JSON, no Array extras.

function pluginPath() {
    var folder = Folder.current.parent.parent.fsName + "/Plug-ins/Lumivex/";
    var name = File.fs == "Windows" ? "Quorvel.aex" : "Quorvel.plugin";
    return folder + name;
}

function errorText(error) { return error && error.toString ? error.toString() : String(error); }

// Sends one command word to the plug-in and answers with its result, or -1 when it fails.
function onButton(command) {
    try {
        var plugin = new ExternalObject("lib:" + pluginPath());
        try {
            return plugin.execute(command);
        } finally {
            plugin.unload();
        }
    } catch (error) {
        alert(errorText(error));
        return -1;
    }
}

function moveSprite(button, offset) {
    button.bitmap.location = [ button.bitmap.location.x, offset ];
}

function onMouse(event) {
    var button = event.target;
    if (event.type == "mouseover") {
        button.addEventListener("mouseout", onMouse);
        button.addEventListener("mouseout", onMouse);
        moveSprite(button, -28);
        button.mouseHover = true;
    } else if (event.type == "mouseout") {
        // A listener left in place makes the host report errors while it renders the
        // buttons under a passing mouse.
        button.removeEventListener("mouseout", onMouse);
        moveSprite(button, 0);
        button.mouseHover = false;
        button.mouseDown = false;
    } else if (event.type == "mousedown") {
        if (button.cmd == "screenshot") {
            moveSprite(button, -84);
        }
        button.mouseDown = true;
    } else if (event.type == "mouseup") {
        if (button.mouseHover) {
            moveSprite(button, -28);
        } else {
            moveSprite(button, 0);
            button.removeEventListener("mouseout", onMouse);
        }
        button.mouseDown = false;
        button.callback(button.cmd);
    }
}

// The sprite is drawn by one image element; an empty one over it takes the mouse, so that
// moving the sprite never moves what the mouse is over.
function addButton(group, rectangle, command, image) {
    var bitmap = group.add("image", rectangle, image);
    var button = group.add("image", rectangle);
    button.bitmap = bitmap;
    button.state = "normal";
    button.mouseDown = false;
    button.mouseHover = false;
    button.callback = onButton;
    button.cmd = command;
    button.addEventListener("mouseover", onMouse);
    button.addEventListener("mousedown", onMouse);
    button.addEventListener("mouseup", onMouse);
    return button;
}

function createUI(thisObj) {
    var panel;
    if (thisObj instanceof Panel) {
        panel = thisObj;
    } else {
        panel = new Window("palette", "Quorvel", [ 100, 100, 500, 600 ], {resizeable : true});
    }
    try {
        var plugin = new ExternalObject("lib:" + pluginPath());
        try {
            // The engine runs the returned text in this scope: it defines shortcutValue and
            // button0Hex to button5Hex.
            plugin.execute("requeststatus");
        } finally {
            plugin.unload();
        }
        var group = panel.add("group", [ 5, 8, 198, 36 ]);
        var screenshot = addButton(group, [ 0, 0, 28, 112 ], "screenshot", button0Hex);
        var gallery = addButton(group, [ 39, 0, 67, 84 ], "gallery", button2Hex);
        var exporter = addButton(group, [ 78, 0, 106, 84 ], "export", button1Hex);
        var preferences = addButton(group, [ 117, 0, 145, 84 ], "preferences", button3Hex);
        var logo = addButton(group, [ 165, 0, 193, 84 ], "logo", button4Hex);
        screenshot.helpTip = "Take a screenshot";
        gallery.helpTip = "Open Gallery";
        exporter.helpTip = "Export";
        preferences.helpTip = "Settings";
        logo.helpTip = "Visit Lumivex's website";
    } catch (error) {
        alert(errorText(error));
    }
    return panel;
}

function Quorvel(thisObj) {
    if (!new File(pluginPath()).exists) {
        alert("Quorvel: Could not load plugin Quorvel.");
        return;
    }
    // A palette of its own is shown too: one that is never shown would leave the user
    // with nothing on the screen.
    var panel = createUI(thisObj);
    panel.show();
}

Quorvel(this);
