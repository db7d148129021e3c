local shown = false
function onStartCountdown()
    if isStoryMode and not seenCutscene and not shown then
        shown = true
        startDialogue('dialogue', 'breakfast')
        return Function_Stop
    end
    return Function_Continue
end
