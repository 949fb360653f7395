// Finds the items of a screen for the screen tests: by the text they show or by object name. A
// control's content item is searched along with its children.
.pragma library

// Every item from `item` down that `predicate` accepts, in tree order.
function all(item, predicate) {
    const found = []
    collect(item, predicate, found)
    return found
}

function collect(item, predicate, found) {
    if (predicate(item))
        found.push(item)
    for (let i = 0; i < item.children.length; ++i)
        collect(item.children[i], predicate, found)
    if (item.contentItem && item.contentItem !== item)
        collect(item.contentItem, predicate, found)
}

// The first visible item from `item` down that shows exactly `text`, or null.
function byText(item, text) {
    const found = all(item, (candidate) => candidate.text === text && candidate.visible)
    return found.length > 0 ? found[0] : null
}

// The first item from `item` down with the object name `name`, or null.
function byName(item, name) {
    const found = all(item, (candidate) => candidate.objectName === name)
    return found.length > 0 ? found[0] : null
}
