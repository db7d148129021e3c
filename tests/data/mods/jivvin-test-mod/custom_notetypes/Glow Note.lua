-- "Glow Note": its notes are tinted, and the first one the opponent sings
-- marks the corner.
function onCreate()
    for i = 0, getProperty('unspawnNotes.length') - 1 do
        if getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Glow Note' then
            setPropertyFromGroup('unspawnNotes', i, 'color', getColorFromHex('FF66FF'))
        end
    end
end

function opponentNoteHit(id, lane, noteType, sustain)
    if noteType == 'Glow Note' and not luaSpriteExists('glowMark') then
        makeLuaSprite('glowMark', nil, 40, 560)
        makeGraphic('glowMark', 160, 90, '33CC66')
        setObjectCamera('glowMark', 'hud')
        addLuaSprite('glowMark', true)
    end
end
