-- "Screen Flash": value 1 is the colour, value 2 the length in seconds.
local flashes = {}

function eventEarlyTrigger(name)
    if name == 'Screen Flash' then
        return 50
    end
end

function onEvent(name, value1, value2)
    if name == 'Screen Flash' then
        local duration = tonumber(value2)
        if duration == nil then duration = 0.5 end
        if flashingLights then
            cameraFlash('hud', value1, duration, true)
        end
        flashes[#flashes + 1] = value1 .. '@' .. duration
        playSound('scrollMenu', 0.6, 'flash.sfx')
    end
end

function onSoundFinished(tag)
    flashes[#flashes + 1] = 'done:' .. tag
end

function report()
    return table.concat(flashes, ',')
end
