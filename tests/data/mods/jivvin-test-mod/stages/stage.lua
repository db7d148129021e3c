-- The test mod's stage: a panel from the mod's images, and a badge drawn by
-- a custom substate above everything.
function onCreate()
    makeLuaSprite('modPanel', 'jivvinPanel', 580, 170)
    setObjectCamera('modPanel', 'hud')
    addLuaSprite('modPanel', true)
end

-- Not from onCreatePost: the screen's entering wipe would replace it.
function onSongStart()
    openCustomSubstate('modBadge')
end

function onCustomSubstateCreate(name)
    if name ~= 'modBadge' then return end
    runHaxeCode([[
        var badge = new FlxSprite(1080, 40);
        badge.makeGraphic(160, 90, -13408513);
        CustomSubstate.instance.add(badge);
    ]])
end
