-- The song's own script: camera work per section and a bonus at the end.
local sections = {}
local moves = {}

function onCreate()
    luaDebugMode = true
    setProperty('cameraSpeed', 1.5)
end

function onMoveCamera(focus)
    moves[#moves + 1] = focus
end

function onSectionHit()
    sections[#sections + 1] = tostring(mustHitSection)
    if curSection == 2 then
        setProperty('defaultCamZoom', 0.95)
        doTweenZoom('camIn', 'camGame', 0.95, 0.5, 'expoOut')
    end
end

function onStepHit()
    if curStep == 16 then
        triggerEvent('Screen Flash', 'FF8800', 0.25)
        addScore(100)
    end
end

function onEndSong()
    if not bonusGiven then
        bonusGiven = true
        addScore(1000)
    end
end

function report()
    return table.concat(sections, ',') .. '|' .. table.concat(moves, ',')
end
